import { describe, expect, it } from 'vitest';
import { departmentOptions, isTenantUserActive, tenantEmployeeCount } from './tenantRules';

describe('enterprise console rules', () => {
  it.each([
    [undefined, true],
    [null, true],
    [1, true],
    [true, true],
    [0, false],
    [false, false],
  ])('active %j counts as %j', (active, expected) => {
    expect(isTenantUserActive({ active })).toBe(expected);
  });

  it.each([
    [['产品部', '研发部'], '研发部', ['产品部', '研发部']],
    [['产品部', '研发部'], '市场部', ['市场部', '产品部', '研发部']],
    [['产品部'], '', ['', '产品部']],
    [['', '产品部'], '', ['', '产品部']],
  ])('departments %j with current %j offer %j', (departments, current, expected) => {
    expect(departmentOptions(departments, current)).toEqual(expected);
  });

  it.each([
    [{ id: 'e', name: 'n', invite_code: 'c', employee_count: 7 }, 7],
    [{ id: 'e', name: 'n', invite_code: 'c', employee_count: 0 }, 4],
    [null, 4],
  ])('employee count of %j with four listed users is %j', (enterprise, expected) => {
    expect(tenantEmployeeCount(enterprise, [1, 2, 3, 4])).toBe(expected);
  });

  it('has no employee count when neither the enterprise nor the user list gives one', () => {
    expect(tenantEmployeeCount(null, [], true)).toBeUndefined();
    expect(tenantEmployeeCount({ id: 'e', name: 'n', invite_code: '', employee_count: 7 }, [], true)).toBe(7);
  });
});
