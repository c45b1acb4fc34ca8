// The main of window tests: a real QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef MINDLARK_TEST_LANG
    // Tests of the program in a user's language run under that locale from the start, as the
    // program does when the user's session has it.
    qputenv("LANG", MINDLARK_TEST_LANG);
    qputenv("LC_ALL", MINDLARK_TEST_LANG);
    qunsetenv("LANGUAGE");
#endif
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
