# Reading an E01 set through the disk image plug-in loaded on its own, against tsk_recover and
# fls. Included from bench/CMakeLists.txt.
add_executable(ewf_bench ewf_bench.cpp ${CMAKE_SOURCE_DIR}/tests/plugins/disk/common/disk_kit.cpp)
target_link_libraries(ewf_bench PRIVATE Qt6::Core)
target_include_directories(ewf_bench PRIVATE ${CMAKE_SOURCE_DIR}/include)
target_compile_definitions(ewf_bench PRIVATE "QV_DISK_PLUGIN=\"$<TARGET_FILE:disk>\"")
set_target_properties(ewf_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(ewf_bench disk)
