#include "widgets/PlayWav.h"

#include "platform/Sound.h"

namespace lq {

TPlayWav::TPlayWav(QObject* parent) : QObject(parent) {}
TPlayWav::~TPlayWav() = default;
void TPlayWav::Play(const std::string&) {}
bool TPlayWav::Playable(const std::string&) { return false; }

}  // namespace lq
