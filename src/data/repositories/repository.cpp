/*
 * Builds both API clients from the config, making the repository their Qt parent.
 */
#include "data/repositories/repository.h"

Repository::Repository(const ApiConfig &config, QObject *parent)
    : QObject(parent), m_config(config), m_authenticationApi(new AuthenticationApi(config, this)),
      m_customersApi(new CustomersApi(config, this))
{
}
