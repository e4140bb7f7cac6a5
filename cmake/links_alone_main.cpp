// The program of the link checks: it only has to link; every object of the library under test is
// linked whole beside it.
int main() { return 0; }
