// Runs the window tests: `pelscan_ui_tests Class [Qt Test options]` runs one
// class, no arguments run them all.
#include <QApplication>
#include <QtTest>
#include <cstring>
#include <vector>

#include "ui_test_registry.hpp"

namespace pelscan::testing {

// The map is a function-local static, built on the first call, so registrations made during static
// initialisation in other source files find it ready whatever order those files initialise in.
std::map<std::string, UiTestFactory>& ui_tests() {
    static std::map<std::string, UiTestFactory> tests;
    return tests;
}

}  // namespace pelscan::testing

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto& tests = pelscan::testing::ui_tests();
    std::vector<char*> args(argv, argv + argc);
    std::vector<std::string> chosen;
    if (argc > 1 && argv[1][0] != '-') {
        if (tests.find(argv[1]) == tests.end()) {
            qWarning("no window test class named %s", argv[1]);
            return 2;
        }
        chosen.push_back(argv[1]);
        // Qt Test would read the class name as a test function to run, so it is dropped; args[0]
        // stays the program name.
        args.erase(args.begin() + 1);
    } else {
        for (const auto& entry : tests) chosen.push_back(entry.first);
    }
    int failed = 0;
    for (const std::string& name : chosen) {
        const std::unique_ptr<QObject> test = tests.at(name)();
        failed += QTest::qExec(test.get(), static_cast<int>(args.size()), args.data());
    }
    // qExec returns each class's failure count; the sum becomes 0 or 1 because large exit statuses
    // can wrap.
    return failed == 0 ? 0 : 1;
}
