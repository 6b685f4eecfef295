// main() of the tests without windows: a core application, for event loops and processes.

#include "pinned_environment.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return vtest::runTests(argc, argv);
}
