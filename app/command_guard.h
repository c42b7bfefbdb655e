// Handlers of commands and grid events run through guarded(): an error ends the handler at
// its failing step and goes to the application's error handler right there, instead of
// unwinding through the toolkit's frames, which are not built to pass exceptions on.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "app/application_events.h"

namespace velmora::app {

// The handler takes all of the signal's arguments or none of them.
template <class Handler>
auto guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) {
        try {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (const std::exception& error) {
            ApplicationEventsException(error);
        }
    };
}

}  // namespace velmora::app
