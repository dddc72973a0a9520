// An owning pointer to an object of the plug-in interface: destroy(), never delete.
#pragma once

#include <qv/item.h>

#include <memory>

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;
