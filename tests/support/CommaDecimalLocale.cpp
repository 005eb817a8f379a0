/*
 * Switches LC_NUMERIC to a locale with a decimal comma for the lifetime of one object. The
 * constructor saves the current name, tries the installed locales and falls back to compiling one;
 * the destructor sets the saved name again. The setting belongs to the whole process, so objects
 * must nest and other threads see the change.
 */
#include "support/CommaDecimalLocale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace kirva::test {

namespace {

const char* const kNames[] = {"pt_BR.UTF-8", "pt_BR.utf8", "pt_BR", "de_DE.UTF-8", "fr_FR.UTF-8"};

bool commaDecimal() {
    const std::lconv* c = std::localeconv();
    return c && c->decimal_point && std::string(c->decimal_point) == ",";
}

bool trySystemLocales() {
    for (const char* name : kNames)
        if (std::setlocale(LC_NUMERIC, name) && commaDecimal()) return true;
    return false;
}

// pt_BR compiled from the system's locale sources into a folder of this user,
// once per process; setlocale then finds it through LOCPATH.
std::string compilePrivateLocale() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kirva-locales-" + std::to_string(::getuid()));
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path target = folder / "pt_BR.UTF-8";
    // A locale compiled by an earlier process of the same user is reused.
    if (!std::filesystem::exists(target / "LC_NUMERIC")) {
        const std::string command = "localedef -i pt_BR -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
        // localedef can exit nonzero for mere warnings after writing its output, so the file
        // decides.
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(target / "LC_NUMERIC"))
            return "localedef could not compile pt_BR (install the locales package)";
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") || !commaDecimal())
        return "the compiled pt_BR locale did not load";
    return {};
}

}  // namespace

CommaDecimalLocale::CommaDecimalLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the returned text.
    previous_ = current ? current : "C";
    if (!trySystemLocales()) error_ = compilePrivateLocale();
}

CommaDecimalLocale::~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }

}  // namespace kirva::test
