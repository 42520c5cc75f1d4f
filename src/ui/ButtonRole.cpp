// ButtonRole.cpp -- the names of the control roles, as automation reports them.
#include "ui/ButtonRole.h"

namespace Game::UI {

const char* ButtonRoleName(ButtonRole role) {
    switch (role) {
        case ButtonRole::Plain: return "plain";
        case ButtonRole::Advert: return "advert";
        case ButtonRole::Start: return "start";
        case ButtonRole::Rating: return "rating";
        case ButtonRole::Back: return "back";
    }
    return "unknown";
}

}  // namespace Game::UI
