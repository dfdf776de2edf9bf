// Placeholder until the executable's flags and loop land.
int main() { return 0; }
