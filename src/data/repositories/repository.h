#pragma once

#include "data/api/api_config.h"

#include <QObject>

// The one object through which view models reach the backend.
class Repository : public QObject {
    Q_OBJECT
public:
    explicit Repository(const ApiConfig &config, QObject *parent = nullptr);
    const ApiConfig &config() const { return m_config; }

private:
    ApiConfig m_config;
};
