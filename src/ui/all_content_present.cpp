/*
 * Reports success inside the call itself, before the request returns.
 */
#include "ui/all_content_present.h"

void AllContentPresent::RequestAssetList(Done done) {
  if (done) done(true);
}

void AllContentPresent::StartDownload(Download, Done done) {
  if (done) done(true);
}
