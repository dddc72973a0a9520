# The widget's self-contained parts: timestamps and the extent index. Included by the widget's
# own CMakeLists.txt and by the tests of these parts.
set(QV_WIDGET_PARTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/extent_index.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extent_index.h
  ${CMAKE_CURRENT_LIST_DIR}/timestamps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timestamps.h
)
