#pragma once
// How far a long read or write of a document has gone, for whoever shows it.

#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace dom {

// Bytes done out of `total` (0 when the total is not known).
using Progression = std::function<void(qint64 fait, qint64 total)>;

// Counts the bytes and tells the Progression a bounded number of times,
// whatever the size: a call per block read would cost more than the read.
class Avancement {
public:
    Avancement(Progression progression, qint64 total)
        : progression_(std::move(progression)), total_(total), pas_(std::max<qint64>(total / 200, 1 << 18))
    {
    }

    void ajouter(qint64 octets)
    {
        fait_ += octets;
        if (progression_ && fait_ >= prochain_) {
            progression_(fait_, total_);
            prochain_ = fait_ + pas_;
        }
    }

private:
    Progression progression_;
    qint64 total_;
    qint64 pas_;
    qint64 fait_ = 0;
    qint64 prochain_ = 0;
};

}  // namespace dom
