#pragma once

#include "data/api/api_config.h"
#include "data/api/authentication_api.h"
#include "data/api/customers_api.h"

#include <QObject>

// The one object through which view models reach the backend: an
// AuthenticationApi and a CustomersApi, both kinds of ApiClient.
class Repository : public QObject {
    Q_OBJECT
public:
    explicit Repository(const ApiConfig &config, QObject *parent = nullptr);
    const ApiConfig &config() const { return m_config; }

    AuthenticationApi *authenticationApi() const { return m_authenticationApi; }
    CustomersApi *customersApi() const { return m_customersApi; }

private:
    ApiConfig m_config;
    AuthenticationApi *m_authenticationApi;
    CustomersApi *m_customersApi;
};
