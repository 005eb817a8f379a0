#pragma once
// Qt has no hook for exceptions that escape an event handler, so the library
// routes every such exception here: from the application's notify() (when the
// library created the application), from every exported entry point and from
// every slot wrapped with guarded(). DBSync installs the error dialog as the
// handler; before that a plain message box shows the exception's text.

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace kirva::ui {

using ExceptionHandler = std::function<void(const std::exception&)>;

// Installs the handler (empty: back to the plain message box).
void setExceptionHandler(ExceptionHandler handler);
bool hasCustomExceptionHandler();

// Shows an escaped exception through the handler. When the handler itself
// fails (its database is gone, say), a plain message with the original text
// is shown instead, so no failure is lost. Never throws.
void handleException(std::exception_ptr error) noexcept;

// Wraps a slot or callback so that an exception escaping it reaches handleException.
// A function that takes no arguments may be connected to a signal that has some.
template <class F>
auto guarded(F function) {
    return [function = std::move(function)](auto&&... args) mutable {
        try {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                function(std::forward<decltype(args)>(args)...);
            else
                function();
        } catch (...) {
            handleException(std::current_exception());
        }
    };
}

}  // namespace kirva::ui
