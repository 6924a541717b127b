#include <cstdio>

int main() {
  std::printf("Tavelo 1.0.4\n");
  return 0;
}
