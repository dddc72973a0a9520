# quarvel_add_plugin(<name> <source>...)
#
# A plug-in library <name>.so built against Quarvel::plugin. quarvel loads every file in its
# plugins folder whose complete suffix is "so", so the library has no "lib" prefix and the name no
# dot. Symbols are hidden: only what QV_PLUGIN_EXPORT and QV_PLUGIN_OPEN mark leaves the library,
# so that the plug-in's other functions cannot be taken for exports or clash with another's.
function(quarvel_add_plugin name)
  if(name MATCHES "\\.")
    message(FATAL_ERROR "quarvel_add_plugin: '${name}' holds a dot; quarvel would not load "
      "${name}.so, whose complete suffix is not \"so\"")
  endif()
  add_library(${name} MODULE ${ARGN})
  target_link_libraries(${name} PRIVATE Quarvel::plugin)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
