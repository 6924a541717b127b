#pragma once

#include <string>
#include <string_view>

namespace orvo::framework::system {

// What the framework may ask of the app's main object, which lives above the framework (in
// the app layer) and is made once at start-up. The main class implements it and publishes
// itself from its constructor; `OrvoSystem::Main()` finds it here.
class IMain {
 public:
  virtual ~IMain();

  // The server address: host name and port joined by a colon.
  virtual const std::u16string& inetAddress() const = 0;
  // "http://" (or "https://" when the server is reached over https) + inetAddress + "/".
  virtual const std::u16string& rootUrl() const = 0;
  virtual const std::u16string& appVersion() const = 0;
  virtual const std::u16string& appName() const = 0;
  // Whether the device is an iPhone or iPad.
  virtual bool isIOS() const = 0;

  // Whether the app runs on a phone or tablet rather than a desktop: false when the
  // operating system's name holds "Mac OS" or "Windows", or the platform runs as a desktop
  // (a Linux desktop names itself "Linux" like an Android phone).
  static bool realPhone();
  // Whether an operating system's name is that of an iPhone or iPad.
  static bool isIOSName(std::u16string_view osName);

  // The published main object; null before it is made and after it is gone.
  static IMain* published();

 protected:
  // Makes `main` the published main object (null withdraws it).
  static void publish(IMain* main);
};

}  // namespace orvo::framework::system
