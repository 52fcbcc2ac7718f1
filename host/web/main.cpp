// skybolt.js: the browser host of the game. main returns at once; the game
// starts when the saves are read and then runs on the page's animation frames.

#include "host/web/WebHost.h"

int main() {
    skybolt::WebHost::shared().start();
    return 0;
}
