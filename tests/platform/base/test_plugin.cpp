// A library with one exported function, opened by the shared-library tests.
extern "C" __attribute__((visibility("default"))) int solvane_test_answer()
{
    return 42;
}
