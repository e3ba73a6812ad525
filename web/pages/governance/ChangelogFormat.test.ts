import { describe, expect, it } from 'vitest';
import { WEB_VERSION } from '../../frame/version';
import { formatChangelogVersion } from './ChangelogFormat';

describe('versions', () => {
  it.each([
    ['desktop-0.3.1', '桌面端 v0.3.1'],
    ['1.8.0', 'v1.8.0'],
    ['desktop', 'vdesktop'],
  ])('%s reads %s', (version, text) => {
    expect(formatChangelogVersion(version)).toBe(text);
  });

  it('the web version is the app version marked as web', () => {
    expect(WEB_VERSION).toBe('0.2.15-web');
  });
});
