// Linked with one whole library of the game and only the libraries below it (see the top
// CMakeLists.txt): an undefined symbol in that link is a call up the layer stack.
int main() { return 0; }
