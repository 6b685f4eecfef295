// main() of the widget tests: a widget application on the offscreen platform.

#include "pinned_environment.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return vtest::runTests(argc, argv);
}
