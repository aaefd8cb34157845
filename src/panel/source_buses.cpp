// The program and preview rows, CUT and AUTO.
#include "panel.h"
#include "panel_model/key_images.h"

// Both rows: the key's row and the key's source.
void VA_ZERIDIVE_6284::OnSourceKey(int controlId) {
    for (const SourceKey& key : kSourceKeys) {
        if (key.pgmId == controlId) Submit(devlink::OperatorRequestOf("pgm", {key.code}));
        if (key.pvwId == controlId) Submit(devlink::OperatorRequestOf("pvw", {key.code}));
    }
}

void VA_ZERIDIVE_6284::OnBnClickedCut() {
    Submit(devlink::OperatorRequestOf("cut"));
}

void VA_ZERIDIVE_6284::OnBnClickedAuto() {
    Submit(devlink::OperatorRequestOf("auto"));
}
