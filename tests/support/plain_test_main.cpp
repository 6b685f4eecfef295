// main() of the tests that need no application object, or make their own in each test.

#include "pinned_environment.h"

int main(int argc, char **argv)
{
    return vtest::runTests(argc, argv);
}
