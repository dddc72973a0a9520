// Deleting many tree rows at once.
#pragma once

#include <QList>

class QTreeWidgetItem;

// Deletes rows, which are explorer rows (lvi) taken out of their parent or list, siblings first in
// the order in which they were made (the order of delivery), the others after them. A row's
// memory, and its item's, was taken in that order; freed in another one (the order of a sort)
// every free lands somewhere else in the heap, which made deleting 500,000 rows several times
// slower.
void delete_rows(const QList<QTreeWidgetItem*>& rows);
