import { describe, expect, it } from 'vitest';
import { costText, enterpriseIdFor, isManagedUserActive, tenantShare } from './platformRules';

describe('platform console rules', () => {
  it.each([
    ['abc-tech', 'ent_abc-tech'],
    ['  ent_abc  ', 'ent_abc'],
    ['ENT_abc', 'ent_ENT_abc'],
  ])('the typed id %j is sent as %j', (typed, sent) => {
    expect(enterpriseIdFor(typed)).toBe(sent);
  });

  it.each([
    [0.5, '¥0.5000'],
    [1.23456, '¥1.2346'],
    [undefined, '—'],
  ])('the cost %j reads %j', (cost, text) => {
    expect(costText(cost)).toBe(text);
  });

  it.each([
    [250, 1000, 25],
    [1, 3, 33],
    [500, 0, 0],
    [500, undefined, 0],
    // tokens left out are not known: neither is their share of a total that is
    [undefined, 1000, undefined],
  ])('%j of %j tokens is %j per cent', (tokens, total, share) => {
    expect(tenantShare(tokens, total)).toBe(share);
  });

  it.each([
    [1, true],
    [true, true],
    [0, false],
    [false, false],
  ])('a user flagged %j counts as active=%j', (active, expected) => {
    expect(isManagedUserActive({ active })).toBe(expected);
  });
});
