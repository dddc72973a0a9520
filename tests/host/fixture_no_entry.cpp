// A library in the place of libqv_widget.so that exports no create_widget.
extern "C" __attribute__((visibility("default"))) int quarvel_fixture_marker()
{
    return 1;
}
