/*
 * Turns each ad payload into one analytics record and logs it. Every Tracking... method starts
 * from Record, which fills the fields common to all actions, then adds the texts its payload
 * carries and passes the result to the tracker. No state is kept between calls, so the methods can
 * be called in any order.
 */
#include "services/InAppAdvertisingUtility.h"

#include "platform/network/Reachability.h"
#include "services/AnalyticsRecords.h"
#include "services/Tracker.h"

namespace InAppAdvertising {

namespace {

using Analytics::Feature_AD_TRACK;
using Action = Feature_AD_TRACK::ACTION_NAME;

// An empty payload text is a field nobody filled: it is left out, not sent empty.
Analytics::Text Field(const std::string& s) { return s.empty() ? Analytics::Text{} : Analytics::Text{s}; }

// Connectivity is read while the record is built, so it tells the state at tracking time, which
// may differ from the moment the ad event arose.
Feature_AD_TRACK Record(Action action, const std::string& format, const std::string& platform) {
    Feature_AD_TRACK r;
    r.action_name = action;
    r.status_internet = InAppAdvertisingUtility::GetStatusInternet();
    r.ad_format = Field(format);
    r.ad_platform = Field(platform);
    return r;
}

}  // namespace

// The value is text because the record's field takes it as such; carrier data and a local network
// both give "1".
std::string InAppAdvertisingUtility::GetStatusInternet() {
    return platform::Reachability::Current() == platform::NetworkReachability::NotReachable ? "0" : "1";
}

// A request is logged with format and platform alone, even if the caller filled the source, unit
// or placement of the payload.
void InAppAdvertisingUtility::TrackingAdsRequest(const AdContent& c) {
    Analytics::Tracker::LogEvent(Record(Action::_request, c.adFormat, c.adPlatform));
}

void InAppAdvertisingUtility::TrackingAdsLoaded(const AdContent& c) {
    Feature_AD_TRACK r = Record(Action::_load, c.adFormat, c.adPlatform);
    r.ad_source = Field(c.adSource);
    r.ad_unit_name = Field(c.adUnitName);
    Analytics::Tracker::LogEvent(r);
}

// The error payload has no source, unit name or placement, so a failed load can't be tied to one
// of them in the record.
void InAppAdvertisingUtility::TrackingAdsLoadFail(const AdErrorContent& c) {
    Feature_AD_TRACK r = Record(Action::_load_fail, c.adFormat, c.adPlatform);
    r.network_error_info = Field(c.networkErrorInfo);
    r.mediation_error_info = Field(c.mediationErrorInfo);
    Analytics::Tracker::LogEvent(r);
}

void InAppAdvertisingUtility::TrackingAdsShow(const AdContent& c) {
    Feature_AD_TRACK r = Record(Action::_show, c.adFormat, c.adPlatform);
    r.placement = Field(c.placement);
    r.ad_source = Field(c.adSource);
    r.ad_unit_name = Field(c.adUnitName);
    Analytics::Tracker::LogEvent(r);
}

// The only action that carries both the placement and source texts and the two error texts; any of
// them left empty by the raiser is omitted by Field.
void InAppAdvertisingUtility::TrackingAdsShowFail(const AdDisplayFailContent& c) {
    Feature_AD_TRACK r = Record(Action::_show_fail, c.adFormat, c.adPlatform);
    r.placement = Field(c.placement);
    r.ad_source = Field(c.adSource);
    r.ad_unit_name = Field(c.adUnitName);
    r.network_error_info = Field(c.networkErrorInfo);
    r.mediation_error_info = Field(c.mediationErrorInfo);
    Analytics::Tracker::LogEvent(r);
}

void InAppAdvertisingUtility::TrackingAdsClick(const AdContent& c) {
    Feature_AD_TRACK r = Record(Action::_click, c.adFormat, c.adPlatform);
    r.placement = Field(c.placement);
    r.ad_source = Field(c.adSource);
    r.ad_unit_name = Field(c.adUnitName);
    Analytics::Tracker::LogEvent(r);
}

}  // namespace InAppAdvertising
