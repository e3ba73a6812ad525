// The stub's port is compiled into the web build (scripts/build-web), so both sides agree on it.
export const STUB_PORT = Number(process.env.STUB_PORT ?? 47831);
export const WEB_PORT = Number(process.env.WEB_PORT ?? 47830);
export const STUB_LOG = 'build/e2e/stub.log';
