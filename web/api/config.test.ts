import { describe, expect, it, vi } from 'vitest';

describe('platform address', () => {
  it.each([
    ['https://p.example', 'https://p.example', true],
    ['https://p.example///', 'https://p.example', true],
    ['', '', false],
  ])('setting %j gives base %j', async (setting, base, configured) => {
    vi.resetModules();
    vi.stubEnv('VITE_API_BASE', setting);
    const config = await import('./config');
    expect(config.API_BASE).toBe(base);
    expect(config.isBackendConfigured()).toBe(configured);
    expect(config.API_MODE).toBe('live');
  });
});
