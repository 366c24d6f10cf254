// PLACEHOLDER: the wiring of the real platform arrives with the terminal shell.
int main() {
  return 0;
}
