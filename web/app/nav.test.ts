import { describe, expect, it } from 'vitest';
import { NAV_ITEMS, getRoleRank, guardPage, pageTitle, visibleNavItems } from './nav';

describe('navigation by role', () => {
  const labels = NAV_ITEMS.map((item) => item.label);

  it.each([
    ['member', labels.slice(0, 11)],
    [undefined, labels.slice(0, 11)],
    ['someone', labels.slice(0, 11)],
    ['tenant_admin', labels.slice(0, 12)],
    ['platform_admin', labels],
  ])('%s sees its entries', (role, expected) => {
    expect(visibleNavItems(role).map((item) => item.label)).toEqual(expected);
  });

  it('keeps the thirteen entries in order, the last two for administrators', () => {
    expect(labels).toHaveLength(13);
    expect(labels.slice(-2)).toEqual(['企业管理', '平台管理']);
    expect(getRoleRank(null)).toBe(0);
  });

  it.each([
    ['platform-admin', 'tenant_admin', 'demands'],
    ['platform-admin', 'platform_admin', 'platform-admin'],
    ['tenant-admin', 'member', 'demands'],
    ['tenant-admin', 'tenant_admin', 'tenant-admin'],
    ['tenant-admin', 'platform_admin', 'tenant-admin'],
    ['visual', 'member', 'visual'],
  ] as const)('the guard keeps %s for %s as %s', (page, role, allowed) => {
    expect(guardPage(page, role)).toBe(allowed);
  });

  it.each([
    ['changelog', '更新日志'],
    ['flow', '需求澄清'],
    ['implement', '需求实现'],
  ] as const)('titles %s as %s', (page, title) => {
    expect(pageTitle(page)).toBe(title);
  });
});
