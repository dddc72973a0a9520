#include "command_line_verify.h"

#include "main_window.h"
#include "print_line.h"

#include <QCoreApplication>

#include <qv/widget.h>

#include <cstdio>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("command_line_verify", text);
}

// A value on one line, escaped as qv::image_info::facts writes it.
QString escaped(QString value)
{
    return value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

int give_up(const QString& reason)
{
    print_line(stderr, QStringLiteral("quarvel: ") + reason);
    return verify_unknown;
}

} // namespace

int verify_image_at(main_window& window, const QString& path)
{
    // An explorer library older than the host has no verify_image: its slot must not be called.
    qv::widget* explorer = window.explorer();
    if (explorer->metaObject()->indexOfSignal("image_verified(QString,int)") < 0)
        return give_up(tr("This explorer library cannot verify images."));
    if (!window.jump(path, false))
        return give_up(tr("Path not found: %1").arg(path));
    const qv::image_verdict verdict = explorer->verify_image();
    for (const qv::image_fact& fact : explorer->current_image_facts())
        print_line(stdout, fact.name + QLatin1Char('\t') + escaped(fact.value));
    print_line(stdout, verdict.text);
    std::fflush(stdout);
    return verdict.status;
}
