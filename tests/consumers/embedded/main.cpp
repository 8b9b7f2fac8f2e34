// The parent's program: it uses its own library, which uses the embedded
// one.  The check compares its output with expected.txt.
#include <cstdio>
#include <stdexcept>

#include "words.h"

int main() {
  const std::string line =
      words::joined({"embedded", "by", "the", "parent"}, ' ');
  std::printf("%s|%zu|%c\n", line.c_str(), line.size(), words::at(line, 9));
  try {
    words::at(line, 99);
  } catch (const std::out_of_range &e) {
    std::printf("%s\n", e.what());
  }
  return 0;
}
