#include "game/desktop_rating_prompt.h"

#include "common/kx.h"

void DesktopRatingPrompt::Offer(const RatingRequest& request) {
  ++offers_;
  last_ = request;
  KX::LOG("rating prompt \"{0}\" not shown: the desktop has no rating dialog", request.title);
}
