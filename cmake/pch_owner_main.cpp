// The program that precompiles the test or benchmark headers; it is never run.
int main() { return 0; }
