// Sanitizer settings of the tests of the forms. Qt now and then leaves one small allocation
// of its own behind at exit (a record of its global thread pool, made while it converts
// images under load). Allocation stacks are kept two frames deep here, so a leak whose
// second frame lies in Qt was made by Qt itself and is not ours; a leak of our own code
// still names our function and fails the test.
extern "C" {
__attribute__((visibility("default"), used)) const char* __asan_default_options() { return "malloc_context_size=2"; }
__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libQt6Core.so.6\nleak:libQt6Gui.so.6\nleak:libQt6Widgets.so.6\n";
}
}
