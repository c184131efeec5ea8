#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pelscan::testing {

// The Qt Test classes of the window tests, by class name; main runs one or all.
using UiTestFactory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, UiTestFactory>& ui_tests();

struct UiTestRegistration {
    UiTestRegistration(const char* name, UiTestFactory factory) {
        ui_tests().emplace(name, std::move(factory));
    }
};

}  // namespace pelscan::testing

#define PELSCAN_UI_TEST(Class)                                                       \
    static const ::pelscan::testing::UiTestRegistration registration_##Class{        \
        #Class, [] { return std::unique_ptr<QObject>(new Class); }};
