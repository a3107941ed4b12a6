#pragma once
// The application as the game sees it: quitting and opening links outside the game.

#include <functional>
#include <string>
#include <string_view>

namespace tw {

/// Hands a checked link to whatever shows it (the browser, in the windowed build); returns whether it
/// could. It receives the link as one value and must never pass it through a shell or a command line.
using LinkOpener = std::function<bool(const std::string& url)>;

/// The running application: the quit request and the links the menus open.
class Application {
public:
    /// With no opener, links are only logged at info, which is all a headless run does with them.
    explicit Application(LinkOpener opener = {});

    /// Asks the application to end; the frame loop ends the run once the current frame is over.
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    /// Opens the link outside the game, if it is one; returns whether it was opened.
    ///
    /// An empty link is refused with the warning "Refusing to open an empty link", and a malformed one
    /// (see IsOpenableLink) with "Refusing to open a malformed link: LINK"; both return false.
    bool OpenLink(std::string_view url);

    void SetLinkOpener(LinkOpener opener);

    /// Whether the link is an absolute http:// or https:// address with a host name, an IPv4 address
    /// or a bracketed IPv6 address, an optional port, and no blank or control character anywhere.
    static bool IsOpenableLink(std::string_view url);

private:
    LinkOpener _linkOpener;
    bool _quitRequested = false;
};

}  // namespace tw
