/*
 * Holds one listener list per ad event and delivers payloads to it. Each list is a function-local
 * static, built on first use and reached only through its On... accessor, so raisers and listeners
 * share it without any setup order. The Raise... methods pass their list, the payload and the
 * event's name to one helper, which invokes at once or queues the call.
 */
#include "services/InAppAdvertisingEvent.h"

#include "services/AdMainThreadScheduler.h"

namespace InAppAdvertising {

namespace {

// One list per argument type list, so two events with the same type here would share their
// listeners. Only events whose payload type no other event uses may take this route; the AdContent
// events go through ContentEvent.
template <class... Args>
engine::Event<Args...>& Hub() {
    static engine::Event<Args...> event;
    return event;
}

// The queued call outlives the caller's payload, so it carries a copy. The event is captured by
// reference, which holds because the lists passed in are statics.
template <class Payload>
void Raise(engine::Event<const Payload&>& event, const Payload& payload, const char* name) {
    if (AdMainThreadScheduler::IsMainThread()) {
        event.Invoke(payload);
        return;
    }
    AdMainThreadScheduler::RunOnMainThread([&event, payload] { event.Invoke(payload); }, 0, name);
}

// Distinct lists for the events that share a payload type.
struct LoadingTag {};
struct LoadedTag {};
struct DisplayTag {};
struct ClickTag {};
struct RewardTag {};

// The tag is never used as a value: each tag type instantiates its own function, and with it a
// separate static list.
template <class Tag>
engine::Event<const AdContent&>& ContentEvent() {
    static engine::Event<const AdContent&> event;
    return event;
}

}  // namespace

engine::Event<const AdContent&>& InAppAdvertisingEvent::OnLoadingAds() { return ContentEvent<LoadingTag>(); }
engine::Event<const AdContent&>& InAppAdvertisingEvent::OnAdsLoaded() { return ContentEvent<LoadedTag>(); }
engine::Event<const AdErrorContent&>& InAppAdvertisingEvent::OnAdsFailToLoad() { return Hub<const AdErrorContent&>(); }
engine::Event<const AdContent&>& InAppAdvertisingEvent::OnAdsDisplay() { return ContentEvent<DisplayTag>(); }
engine::Event<const AdDisplayFailContent&>& InAppAdvertisingEvent::OnAdsDisplayFail() { return Hub<const AdDisplayFailContent&>(); }
engine::Event<const AdContent&>& InAppAdvertisingEvent::OnAdsClick() { return ContentEvent<ClickTag>(); }
engine::Event<const AdContent&>& InAppAdvertisingEvent::OnEarnReward() { return ContentEvent<RewardTag>(); }
engine::Event<bool>& InAppAdvertisingEvent::OnBannerChangeStatus() { return Hub<bool>(); }

void InAppAdvertisingEvent::RaiseLoadingAds(const AdContent& c) { Raise(OnLoadingAds(), c, "OnLoadingAds"); }
void InAppAdvertisingEvent::RaiseAdsLoaded(const AdContent& c) { Raise(OnAdsLoaded(), c, "OnAdsLoaded"); }
void InAppAdvertisingEvent::RaiseAdsFailToLoad(const AdErrorContent& c) { Raise(OnAdsFailToLoad(), c, "OnAdsFailToLoad"); }
void InAppAdvertisingEvent::RaiseAdsDisplay(const AdContent& c) { Raise(OnAdsDisplay(), c, "OnAdsDisplay"); }
void InAppAdvertisingEvent::RaiseAdsDisplayFail(const AdDisplayFailContent& c) { Raise(OnAdsDisplayFail(), c, "OnAdsDisplayFail"); }
void InAppAdvertisingEvent::RaiseAdsClick(const AdContent& c) { Raise(OnAdsClick(), c, "OnAdsClick"); }
void InAppAdvertisingEvent::RaiseEarnReward(const AdContent& c) { Raise(OnEarnReward(), c, "OnEarnReward"); }

// Repeats the thread check of Raise, whose signature takes only events with a const reference
// payload, while this one passes a plain bool.
void InAppAdvertisingEvent::RaiseBannerChangeStatus(bool shown) {
    if (AdMainThreadScheduler::IsMainThread()) {
        OnBannerChangeStatus().Invoke(shown);
        return;
    }
    AdMainThreadScheduler::RunOnMainThread([shown] { OnBannerChangeStatus().Invoke(shown); }, 0, "OnBannerChangeStatus");
}

// A new event needs its own line here. A raise still queued at this point is not withdrawn: it
// reaches whoever is subscribed when it runs.
void InAppAdvertisingEvent::ClearAll() {
    OnLoadingAds().Clear();
    OnAdsLoaded().Clear();
    OnAdsFailToLoad().Clear();
    OnAdsDisplay().Clear();
    OnAdsDisplayFail().Clear();
    OnAdsClick().Clear();
    OnEarnReward().Clear();
    OnBannerChangeStatus().Clear();
}

}  // namespace InAppAdvertising
