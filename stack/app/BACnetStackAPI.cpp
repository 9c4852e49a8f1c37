#include "stack/app/BACnetStackAPI.h"

#include "stack/app/BACnetInterface.h"

using ZyrBACnetStack::BACnetInterface;
using ZyrBACnetStack::BACnetStackCallbackTable;

std::uint32_t BACnetStack_GetAPIMajorVersion() {
    return BACnetInterface::kApiMajorVersion;
}

std::uint32_t BACnetStack_GetAPIMinorVersion() {
    return BACnetInterface::kApiMinorVersion;
}

std::uint32_t BACnetStack_GetAPIPatchVersion() {
    return BACnetInterface::kApiPatchVersion;
}

void BACnetStack_RegisterCallbackReceiveMessageForPort(BACnetStackCallbackTable::ReceiveMessageForPort f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackReceiveMessageForPort = f;
}

void BACnetStack_RegisterCallbackSendMessageForPort(BACnetStackCallbackTable::SendMessageForPort f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSendMessageForPort = f;
}

void BACnetStack_RegisterCallbackGetSystemTime(BACnetStackCallbackTable::GetSystemTime f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetSystemTime = f;
}

void BACnetStack_RegisterCallbackGetPropertyBool(BACnetStackCallbackTable::GetPropertyBool f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyBool = f;
}

void BACnetStack_RegisterCallbackGetPropertyCharString(BACnetStackCallbackTable::GetPropertyCharString f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyCharString = f;
}

void BACnetStack_RegisterCallbackGetPropertyDate(BACnetStackCallbackTable::GetPropertyDate f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyDate = f;
}

void BACnetStack_RegisterCallbackGetPropertyEnum(BACnetStackCallbackTable::GetPropertyEnum f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyEnum = f;
}

void BACnetStack_RegisterCallbackGetPropertyReal(BACnetStackCallbackTable::GetPropertyReal f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyReal = f;
}

void BACnetStack_RegisterCallbackGetPropertyTime(BACnetStackCallbackTable::GetPropertyTime f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyTime = f;
}

void BACnetStack_RegisterCallbackGetPropertyUInt(BACnetStackCallbackTable::GetPropertyUInt f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackGetPropertyUInt = f;
}

void BACnetStack_RegisterCallbackSetPropertyUInt(BACnetStackCallbackTable::SetPropertyUInt f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSetPropertyUInt = f;
}

void BACnetStack_RegisterCallbackReinitializeDevice(BACnetStackCallbackTable::ReinitializeDevice f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackReinitializeDevice = f;
}

void BACnetStack_RegisterCallbackDeviceCommunicationControl(BACnetStackCallbackTable::DeviceCommunicationControl f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackDeviceCommunicationControl = f;
}

void BACnetStack_RegisterCallbackReadFile(BACnetStackCallbackTable::ReadFile f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackReadFile = f;
}

void BACnetStack_RegisterCallbackWriteFile(BACnetStackCallbackTable::WriteFile f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackWriteFile = f;
}

void BACnetStack_RegisterCallbackNetworkPortCommand(BACnetStackCallbackTable::NetworkPortCommand f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackNetworkPortCommand = f;
}

void BACnetStack_RegisterCallbackInitiateWebsocket(BACnetStackCallbackTable::WebsocketRequest f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackInitiateWebsocket = f;
}

void BACnetStack_RegisterCallbackDisconnectWebsocket(BACnetStackCallbackTable::WebsocketNotice f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackDisconnectWebsocket = f;
}

void BACnetStack_RegisterCallbackSCStartListening(BACnetStackCallbackTable::WebsocketRequest f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSCStartListening = f;
}

void BACnetStack_RegisterCallbackSCStopListening(BACnetStackCallbackTable::WebsocketNotice f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSCStopListening = f;
}

void BACnetStack_RegisterCallbackSCStateChange(BACnetStackCallbackTable::SCStateChange f) {
    BACnetInterface::Instance().GetCallbacks()->CallbackSCStateChange = f;
}

bool BACnetStack_AddDevice(std::uint32_t deviceInstance) {
    return BACnetInterface::Instance().AddDevice(deviceInstance);
}

void BACnetStack_Tick() {
    BACnetInterface::Instance().Tick();
}
