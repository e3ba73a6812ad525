// The seven working principles, one chip each, to check against on every iteration.
import { Icons } from '../../kit/Icons';
import { ORG_PRINCIPLES } from './orgMetricsTables';
import { PanelTitle } from './PanelTitle';

export function OrgMetricsPrinciples() {
  return (
    <section className="od-principles">
      <PanelTitle className="od-title" icon="Check" size={15} text="七原则自检 · 每次迭代过一遍" />
      <div className="od-principle-list">
        {ORG_PRINCIPLES.map((principle) => {
          const Icon = Icons[principle.icon];
          return (
            <span key={principle.key} className="od-principle" title={principle.text}>
              <Icon size={13} />
              <b>{principle.key}</b> {principle.name}
              <span className="dim">{` · ${principle.text}`}</span>
            </span>
          );
        })}
      </div>
    </section>
  );
}
