// The texts that the plug-ins show the user, in the user's language. The plug-ins have no
// translations of their own (they are built without Qt): the component knows their fixed texts
// and translates them in its own context "plugin_texts", filling in the parts that vary (a file
// name, a sector range). A text that it does not know is shown as the plug-in gave it.
#pragma once

#include <QString>

// An item name as the row shows it ("Unallocated 0-2047 (1 MiB)"). Paths keep the plug-in's own
// name. Cheap for names that are none of the known ones: a literal test before any pattern.
QString shown_item_name(const QString& name);

// A question's caption or text (the password prompt, a notice to confirm).
QString shown_question_text(const QString& text);

// Why an item is damaged (qv::item::damage).
QString shown_damage_text(const QString& text);
