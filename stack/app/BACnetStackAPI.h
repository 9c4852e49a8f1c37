#pragma once

#include "stack/app/BACnetStackCallbackTable.h"

#include <cstdint>

// The function API of the stack: all a host calls. Each function works on
// the stack's one instance. Strings are (pointer, length) pairs without a
// terminating zero.

std::uint32_t BACnetStack_GetAPIMajorVersion();
std::uint32_t BACnetStack_GetAPIMinorVersion();
std::uint32_t BACnetStack_GetAPIPatchVersion();

// Each stores its function in its slot of the callback table; null empties it.
void BACnetStack_RegisterCallbackReceiveMessageForPort(ZyrBACnetStack::BACnetStackCallbackTable::ReceiveMessageForPort f);
void BACnetStack_RegisterCallbackSendMessageForPort(ZyrBACnetStack::BACnetStackCallbackTable::SendMessageForPort f);
void BACnetStack_RegisterCallbackGetSystemTime(ZyrBACnetStack::BACnetStackCallbackTable::GetSystemTime f);
void BACnetStack_RegisterCallbackGetPropertyBool(ZyrBACnetStack::BACnetStackCallbackTable::GetPropertyBool f);
void BACnetStack_RegisterCallbackGetPropertyCharString(
    ZyrBACnetStack::BACnetStackCallbackTable::GetPropertyCharString f);
void BACnetStack_RegisterCallbackGetPropertyDate(ZyrBACnetStack::BACnetStackCallbackTable::GetPropertyDate f);
void BACnetStack_RegisterCallbackGetPropertyEnum(ZyrBACnetStack::BACnetStackCallbackTable::GetPropertyEnum f);
void BACnetStack_RegisterCallbackGetPropertyReal(ZyrBACnetStack::BACnetStackCallbackTable::GetPropertyReal f);
void BACnetStack_RegisterCallbackGetPropertyTime(ZyrBACnetStack::BACnetStackCallbackTable::GetPropertyTime f);
void BACnetStack_RegisterCallbackGetPropertyUInt(ZyrBACnetStack::BACnetStackCallbackTable::GetPropertyUInt f);
void BACnetStack_RegisterCallbackSetPropertyUInt(ZyrBACnetStack::BACnetStackCallbackTable::SetPropertyUInt f);
void BACnetStack_RegisterCallbackReinitializeDevice(ZyrBACnetStack::BACnetStackCallbackTable::ReinitializeDevice f);
void BACnetStack_RegisterCallbackDeviceCommunicationControl(
    ZyrBACnetStack::BACnetStackCallbackTable::DeviceCommunicationControl f);
void BACnetStack_RegisterCallbackReadFile(ZyrBACnetStack::BACnetStackCallbackTable::ReadFile f);
void BACnetStack_RegisterCallbackWriteFile(ZyrBACnetStack::BACnetStackCallbackTable::WriteFile f);
void BACnetStack_RegisterCallbackNetworkPortCommand(ZyrBACnetStack::BACnetStackCallbackTable::NetworkPortCommand f);
void BACnetStack_RegisterCallbackInitiateWebsocket(ZyrBACnetStack::BACnetStackCallbackTable::WebsocketRequest f);
void BACnetStack_RegisterCallbackDisconnectWebsocket(ZyrBACnetStack::BACnetStackCallbackTable::WebsocketNotice f);
void BACnetStack_RegisterCallbackSCStartListening(ZyrBACnetStack::BACnetStackCallbackTable::WebsocketRequest f);
void BACnetStack_RegisterCallbackSCStopListening(ZyrBACnetStack::BACnetStackCallbackTable::WebsocketNotice f);
void BACnetStack_RegisterCallbackSCStateChange(ZyrBACnetStack::BACnetStackCallbackTable::SCStateChange f);

bool BACnetStack_AddDevice(std::uint32_t deviceInstance);

// One pass of the stack: at most one received message, then the periodic duties.
void BACnetStack_Tick();
