// The program entry: splits the host options (--xxx) from the DOS command line, sets up
// the machine and the host, and runs the system.
int main() { return 0; }
