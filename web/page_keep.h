// The run kept in the browser's own storage on this device (resume.js), so that the page goes on
// where the student left after the tab was closed or reloaded; nothing when storage is refused.
#pragma once

#include <string>
#include <string_view>

namespace velmarin {

class PageKeep {
public:
    // The key script of the run an earlier visit kept; "" when none, or none that plays.
    std::string kept_script() const;
    // Keeps the run whose recorder's script is `recorded` ("": nothing), when that changed.
    void keep(std::string_view recorded);
    // Shows the page's Start afresh key, or hides it; Alt+N goes with it.
    void offer_afresh(bool on);

private:
    std::string recorded_;  // as last kept
    bool kept_once_ = false;
};

}  // namespace velmarin
