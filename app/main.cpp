/*
 * Passes the command line and the standard streams to Main, whose result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return hr::app::Main(args, std::cout, std::cerr);
}
