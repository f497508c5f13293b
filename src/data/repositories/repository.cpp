#include "data/repositories/repository.h"

Repository::Repository(const ApiConfig &config, QObject *parent) : QObject(parent), m_config(config) {}
